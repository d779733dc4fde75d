/*
 * Holds one import function for the whole process; setJetImport replaces it and jetImport reads
 * it.
 */
#include "shell/JetImportHook.h"

namespace firststart {
namespace {

JetImport& registered()
{
    static JetImport import;
    return import;
}

} // namespace

void setJetImport(JetImport import)
{
    registered() = std::move(import);
}

const JetImport& jetImport()
{
    return registered();
}

} // namespace firststart
