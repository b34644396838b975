#pragma once
class QCoreApplication;

// Loads Qt's own Portuguese (Brazil) translations, so the texts Qt supplies (print preview, print
// dialog, file dialogs, context menus) read in Portuguese. Answers whether they were found.
bool CarregaTraducoes(QCoreApplication& app);
