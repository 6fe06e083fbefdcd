// The colour entry of the commands D to O: a code from 01 to 15, typed as
// two digits and confirmed with Enter.
#pragma once

#include "common/settings.h"

class Console;

// Shows the palette, reads the code for the field of key (D to O), stores it
// and redraws the field's sample. There is no way out without a code.
void EditColor(Console& console, BulletinSettings& settings, char key);
