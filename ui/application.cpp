#include "ui/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "common/prompter.h"

namespace kairon {

void PrepareApplication(QApplication& app) {
  // The name only, no display name: Qt appends a display name to every window
  // title, and each window carries exactly its own caption.
  QApplication::setApplicationName(kAppTitle);
  // Qt's own texts (context menus of the edit fields, standard buttons) in
  // German, whatever language the system names.
  auto* qtTexts = new QTranslator(&app);
  if (qtTexts->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(qtTexts);
  else
    delete qtTexts;
}

}  // namespace kairon
