#pragma once

class QCoreApplication;

namespace ui {

// Qt's own texts in Brazilian Portuguese: its pt_BR catalogue, and the few
// texts that catalogue lacks, which the program's file dialogs show (the
// kind of an entry in the file list: "Pasta", "Unidade", "Arquivo").
void loadPortugueseTexts(QCoreApplication& app);

} // namespace ui
