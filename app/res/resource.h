/*
 * Gives the application icon the numeric id its loaders use.
 */
#pragma once

#define IDI_APPLICATION_ICON 128
