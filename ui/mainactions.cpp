/*
 * Builds the window's nineteen commands in one call. A small maker creates each QAction as a child
 * of the owner, with its object name and caption, and adds a picture only where one is given. The
 * returned struct holds raw pointers, and the owner's Qt parent-child ownership deletes the
 * actions, so copies of the struct dangle once the owner is gone.
 */
#include "ui/mainactions.h"

#include <QAction>
#include <optional>

#include "ui/icons.h"

namespace kairon {

TMainActions TMainActions::Create(QObject* owner) {
  // An action made without a picture keeps an empty icon, but the ribbon still gives its buttons a
  // picture of their own.
  auto make = [owner](const QString& name, const QString& caption, std::optional<Img> image) {
    auto* a = new QAction(caption, owner);
    a->setObjectName(name);
    if (image) a->setIcon(KaironIcon(*image));
    return a;
  };
  TMainActions a;
  a.actExit = make(QStringLiteral("actExit"), QStringLiteral("Beenden"), Img::Exit);
  a.actNew = make(QStringLiteral("actNew"), QStringLiteral("Neu"), Img::New);
  a.actSave = make(QStringLiteral("actSave"), QStringLiteral("Speichern"), Img::Save);
  a.actCancel = make(QStringLiteral("actCancel"), QStringLiteral("Abbrechen"), Img::Cancel);
  a.actEdit = make(QStringLiteral("actEdit"), QStringLiteral("Bearbeiten"), std::nullopt);
  a.actSetEdit = make(QStringLiteral("actSetEdit"), QStringLiteral("Bearbeiten/Ändern"), Img::Edit);
  a.actTransmit = make(QStringLiteral("actTransmit"), QStringLiteral("Übertragen"), Img::Transmit);
  a.actAuthenticate = make(QStringLiteral("actAuthenticate"), QStringLiteral("Authentifizieren"), std::nullopt);
  a.actGetAllDates = make(QStringLiteral("actGetAllDates"), QStringLiteral("Alle Daten"), std::nullopt);
  a.actGetProject = make(QStringLiteral("actGetProject"), QStringLiteral("Mandate/Mandant"), std::nullopt);
  a.actGetFiles = make(QStringLiteral("actGetFiles"), QStringLiteral("Akten"), std::nullopt);
  a.actGetPracticeGroup = make(QStringLiteral("actGetPracticeGroup"), QStringLiteral("Practice Group"), std::nullopt);
  a.actGetActivity = make(QStringLiteral("actGetActivity"), QStringLiteral("Aktivitäten"), std::nullopt);
  a.actInfo = make(QStringLiteral("actInfo"), QStringLiteral("Information"), Img::Information);
  a.actExport = make(QStringLiteral("actExport"), QStringLiteral("Exportieren"), Img::Export);
  a.actUndo = make(QStringLiteral("actUndo"), QStringLiteral("Rückgängig"), Img::Undo);
  a.actRedo = make(QStringLiteral("actRedo"), QStringLiteral("Wiederholen"), Img::Redo);
  a.actSettings = make(QStringLiteral("actSettings"), QStringLiteral("Einstellungen ..."), Img::Settings);
  a.actRestore = make(QStringLiteral("actRestore"), QStringLiteral("Sicherung wiederherstellen ..."), Img::Restore);
  // All nineteen pointers of the struct are set above, so none is still null when Create returns.
  return a;
}

}  // namespace kairon
