# UnRAR as a static library offering its DLL interface (dll.hpp), built from
# Debian's unrar-nonfree source with the library's own flags.

quillon_dependency_source(unrar-nonfree unrar_source)
set(unrar_tree ${QUILLON_DEPS_BUILD_DIR}/unrar)
file(SHA256 ${CMAKE_CURRENT_LIST_FILE} unrar_recipe)
quillon_copy_source(${unrar_source} ${unrar_tree} ${unrar_recipe} unrar_fresh)

if(unrar_fresh)
  # This version writes the NTFS alternate data streams an archive carries next
  # to each extracted file, with no switch to turn it off, and a crafted stream
  # name can leave the destination folder. Releases never need streams, so the
  # stream writer and both calls to it go.
  quillon_replace_once(${unrar_tree}/extinfo.cpp "#include \"win32stm.cpp\"\n" "")
  quillon_replace_once(${unrar_tree}/extinfo.cpp
    "    case STREAM_HEAD:\n      ExtractStreams20(Arc,Name);\n      break;\n" "")
  quillon_replace_once(${unrar_tree}/extinfo.cpp
    "  if (Arc.SubHead.CmpName(SUBHEAD_TYPE_STREAM))\n    ExtractStreams(Arc,Name,Cmd->Test);\n" "")

  # After each file the DLL interface reads the next header to look for
  # service headers, seeks back, and the next RARReadHeaderEx reads it again:
  # with many small files that is most of the reads. A file header read
  # ahead is kept instead and taken as it stands; anything else is read
  # again as before.
  quillon_replace_once(${unrar_tree}/dll.cpp
    "  int HeaderSize;\n\n  DataSet()"
    "  int HeaderSize;\n  size_t LookedAheadSize=0;\n\n  DataSet()")
  quillon_replace_once(${unrar_tree}/dll.cpp
    "    if ((Data->HeaderSize=(int)Data->Arc.SearchBlock(HEAD_FILE))<=0)\n"
    "    size_t LookedAheadSize=Data->LookedAheadSize;\n    Data->LookedAheadSize=0;\n    if ((Data->HeaderSize=LookedAheadSize!=0 ? (int)LookedAheadSize:(int)Data->Arc.SearchBlock(HEAD_FILE))<=0)\n")
  quillon_replace_once(${unrar_tree}/dll.cpp
    "      while (Data->Arc.IsOpened() && Data->Arc.ReadHeader()!=0 && \n             Data->Arc.GetHeaderType()==HEAD_SERVICE)\n      {\n        Data->Extract.ExtractCurrentFile(Data->Arc,Data->HeaderSize,Repeat);\n        Data->Arc.SeekToNext();\n      }\n      Data->Arc.Seek(Data->Arc.CurBlockPos,SEEK_SET);\n"
    "      size_t NextSize=0;\n      while (Data->Arc.IsOpened() && (NextSize=Data->Arc.ReadHeader())!=0 && \n             Data->Arc.GetHeaderType()==HEAD_SERVICE)\n      {\n        Data->Extract.ExtractCurrentFile(Data->Arc,Data->HeaderSize,Repeat);\n        Data->Arc.SeekToNext();\n      }\n      if (NextSize!=0 && Data->Arc.GetHeaderType()==HEAD_FILE)\n        Data->LookedAheadSize=NextSize;\n      else\n        Data->Arc.Seek(Data->Arc.CurBlockPos,SEEK_SET);\n")
  # A short write leaves errno as some earlier call set it, and the library
  # does not write again; so the reason a write failed (a full disk, a size
  # limit) was lost. The rest of a block is written until the system refuses
  # it, and the code of the refusal is kept before anything else can change it.
  quillon_replace_once(${unrar_tree}/file.cpp
    "    ssize_t Written=write(hFile,Data,Size);\n    Success=Written==Size;\n"
    "    ssize_t Written=0;\n    for (ssize_t Part;Written<(ssize_t)Size;Written+=Part)\n      if ((Part=write(hFile,(const byte *)Data+Written,Size-Written))<=0)\n        break;\n    Success=Written==(ssize_t)Size;\n")
  quillon_replace_once(${unrar_tree}/file.cpp
    "    if (!Success && AllowExceptions && HandleType==FILE_HANDLENORMAL)\n    {\n"
    "    if (!Success && AllowExceptions && HandleType==FILE_HANDLENORMAL)\n    {\n      ErrHandler.FailedWriteCode=ErrHandler.GetSystemErrorCode();\n")
  quillon_replace_once(${unrar_tree}/errhnd.hpp
    "    bool MainExit; // main() is completed.\n"
    "    bool MainExit; // main() is completed.\n    int FailedWriteCode; // The system's code for the last write that failed.\n")
  quillon_replace_once(${unrar_tree}/errhnd.cpp
    "  ReadErrIgnoreAll=false;\n}"
    "  ReadErrIgnoreAll=false;\n  FailedWriteCode=0;\n}")
  # The DOS time of each header is made from the local time, which asks the
  # system for the time zone once per entry; we read no DOS time.
  quillon_replace_once(${unrar_tree}/dll.cpp
    "    D->FileTime=hd->mtime.GetDos();\n" "    D->FileTime=0;\n")
  # The destination folder is copied for each file; wcsncpy filled the rest
  # of its 8 KB buffer with zeros every time.
  quillon_replace_once(${unrar_tree}/dll.cpp
    "        wcsncpy(Data->Cmd.ExtrPath,DestPathW,ASIZE(Data->Cmd.ExtrPath));\n"
    "        wcsncpyz(Data->Cmd.ExtrPath,DestPathW,ASIZE(Data->Cmd.ExtrPath));\n")
  # A volume to read must be a regular file: a pipe under a volume's name
  # would block the open until some writer came, a device never ends.
  quillon_replace_once(${unrar_tree}/file.cpp
    "  int handle=open(NameA,flags);\n"
    "  int handle=open(NameA,flags|(WriteMode || UpdateMode ? 0:O_NONBLOCK));\n  if (handle>=0 && !WriteMode && !UpdateMode)\n  {\n    struct stat Regular;\n    if (fstat(handle,&Regular)!=0 || !S_ISREG(Regular.st_mode))\n    {\n      close(handle);\n      handle=-1;\n      errno=EINVAL;\n    }\n    else\n      fcntl(handle,F_SETFL,fcntl(handle,F_GETFL)&~O_NONBLOCK);\n  }\n")
endif()

# The objects UnRAR's makefile shares between its library and its console
# program (the benchmark builds the latter); the library adds its interface.
set(UNRAR_COMMON_OBJECTS
  rar strlist strfn pathfn smallfn global file filefn filcreat archive arcread
  unicode system crypt crc rawread encname resource match timefn rdwrfn consio
  options errhnd rarvm secpassword rijndael getbits sha1 sha256 blake2s hash
  extinfo extract volume list find unpack headers threadpool rs16 cmddata ui
  filestr scantree qopen)
set(unrar_objects ${UNRAR_COMMON_OBJECTS} dll)
if(WIN32)
  list(APPEND unrar_objects isnt)
endif()
list(TRANSFORM unrar_objects PREPEND ${unrar_tree}/)
list(TRANSFORM unrar_objects APPEND .cpp)

add_library(unrar STATIC ${unrar_objects})
target_include_directories(unrar SYSTEM INTERFACE ${unrar_tree})
target_compile_options(unrar PRIVATE -O2 -w)
set_target_properties(unrar PROPERTIES CXX_STANDARD 11 CXX_EXTENSIONS ON)

if(WIN32)
  # Definitions of UnRAR's own Windows DLL project.
  target_compile_definitions(unrar PUBLIC RARDLL PRIVATE UNRAR SILENT)
  # UnRAR spells two Windows headers with capitals and uses two string helpers
  # of MSVC's COM support library; MinGW needs both supplied.
  target_include_directories(unrar PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mingw-unrar)
  target_sources(unrar PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mingw-unrar/com_util.cpp)
  target_link_libraries(unrar PUBLIC ole32 oleaut32 wbemuuid powrprof bcrypt)
else()
  # Definitions of UnRAR's makefile; the headers need _UNIX on the caller's side too.
  target_compile_definitions(unrar PUBLIC RARDLL _UNIX
    PRIVATE _FILE_OFFSET_BITS=64 _LARGEFILE_SOURCE RAR_SMP)
  find_package(Threads REQUIRED)
  target_link_libraries(unrar PUBLIC Threads::Threads)
endif()
