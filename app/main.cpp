/*
 * Hands the process start to RunQuillon, whose result becomes the exit code.
 */
#include "app/startup/quillon_app.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    return quillon::app::RunQuillon(instance);
}
