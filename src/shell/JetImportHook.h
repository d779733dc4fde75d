#pragma once

#include "platform/os/Settings.h"

#include <functional>

class QWidget;

// The first start's "import the earlier program's database": the import
// itself lives in the data layer (a Jet file into a new database of the
// settings); the program registers here what the choice runs. Until it is
// registered the choice tells the operator that the import is coming.
//
// The hook asks for the Jet file itself, imports it into a new database of
// settings (its password stored there, as a new shop's is) and returns
// whether a database is there to open; it tells its own failures.
namespace firststart {

using JetImport = std::function<bool(os::DatabaseSettings& settings, QWidget* parent)>;

void setJetImport(JetImport import);
const JetImport& jetImport();

} // namespace firststart
