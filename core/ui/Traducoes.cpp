/*
 * Looks up the qtbase catalogue for Brazilian Portuguese in Qt's translations folder and installs
 * it; the application is the translator's parent and so frees it.
 */
#include "core/ui/Traducoes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool CarregaTraducoes(QCoreApplication& app) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    auto* tradutor = new QTranslator(&app);
    if (!tradutor->load(br, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete tradutor;
        return false;
    }
    QCoreApplication::installTranslator(tradutor);
    return true;
}
