// Qt's own texts come in German whatever language the environment names.
#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "ui/application.h"

using namespace kairon;

namespace {
// Collects the visible entries of a menu in order: separators are skipped and everything after a
// tab, the shortcut column, is cut off, so "&Kopieren\tCtrl+C" yields "&Kopieren" with its
// mnemonic ampersand kept.
QStringList ActionTexts(QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) out << a->text().section(QLatin1Char('\t'), 0, 0);
  return out;
}
}  // namespace

class TestApplication : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Runs once before any test creates a widget, so every test sees the application already
    // prepared.
    PrepareApplication(*qApp);
  }

  // The test runs with LANG=C: the context menu of an edit field is German all the same.
  void editContextMenu() {
    // Guards the premise: run under another LANG, the test fails here rather than passing for the
    // wrong reason.
    QCOMPARE(qEnvironmentVariable("LANG"), QStringLiteral("C"));
    QLineEdit edit;
    edit.setText(QStringLiteral("Text"));
    // The caller owns the returned menu, and the unique_ptr deletes it when the test ends.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QCOMPARE(ActionTexts(menu.get()),
             (QStringList{QStringLiteral("&Rückgängig"), QStringLiteral("Wieder&herstellen"),
                          QStringLiteral("&Ausschneiden"), QStringLiteral("&Kopieren"), QStringLiteral("Einf&ügen"),
                          QStringLiteral("Löschen"), QStringLiteral("Alles auswählen")}));
  }

  void standardButtons() {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No);
    // Only three of the four buttons are checked; the Ok caption is left unasserted.
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    QCOMPARE(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Ja"));
    QCOMPARE(box.button(QDialogButtonBox::No)->text(), QStringLiteral("&Nein"));
  }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
