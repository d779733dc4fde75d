#pragma once

// The whole-program fixture moved to support/ProgramFixture.h as
// ProgramTest; this name stays for tests written against it before the move.
#include "support/ProgramFixture.h"

using RegisterTest = ProgramTest;
