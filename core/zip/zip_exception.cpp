/*
 * Takes over the message and file name by moving them.
 */
#include "core/zip/zip_exception.h"

namespace quillon {

ZipException::ZipException(int code, std::string message, std::string fileName)
    : code_(code), message_(std::move(message)), fileName_(std::move(fileName))
{
}

}
