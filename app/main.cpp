// Program entry: the data module, then the main window, then the event loop.
#include <QApplication>

#include "app/singleinstance.h"
#include "app/startup.h"
#include "common/prompter.h"
#include "store/dmMain.h"
#include "ui/application.h"
#include "ui/frmMain.h"
#include "ui/widgetprompter.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kairon::PrepareApplication(app);

  const QString database = kairon::Startup::DatabasePathFor(QCoreApplication::applicationFilePath());
  // One program per database file: a second start brings the first to the front.
  kairon::SingleInstance instance(database);
  switch (instance.claim()) {
    case kairon::SingleInstance::Claim::First:
      break;
    case kairon::SingleInstance::Claim::OtherRaised:
      return 0;
    case kairon::SingleInstance::Claim::OtherUnreachable: {
      kairon::WidgetPrompter prompter;
      prompter.showError(QStringLiteral("Kairon läuft bereits mit dieser Datenbank."));
      return 1;
    }
  }

  kairon::TDataModuleMain dataModuleMain;
  kairon::TformTMSTB formTMSTB(dataModuleMain);
  QObject::connect(&instance, &kairon::SingleInstance::raiseRequested, &formTMSTB, [&formTMSTB] {
    formTMSTB.setWindowState(formTMSTB.windowState() & ~Qt::WindowMinimized);
    formTMSTB.show();
    formTMSTB.raise();
    formTMSTB.activateWindow();
  });
  // A database that cannot be opened ends the program before the window shows.
  if (!formTMSTB.FormCreate(database)) return 1;
  formTMSTB.show();
  return app.exec();
}
