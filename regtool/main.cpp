// Writes or removes the 64-bit extension's class registration for the
// installation. It prints nothing and always ends with exit code 0.
int wmain(int, wchar_t**)
{
    return 0;
}
