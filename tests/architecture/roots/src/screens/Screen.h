/*
 * Declares the screens' value, which BoardClimbs reaches up to call.
 */
#pragma once
int ScreenValue();
