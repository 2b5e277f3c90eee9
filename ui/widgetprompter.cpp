/*
 * Shows the program's messages and questions as modal QMessageBoxes over the parent window, in
 * plain text with "\r\n" turned into "\n". showOk serves the one-button boxes, ask serves the
 * yes/no questions and choose serves the boxes with caller-given buttons. Each box runs exec to
 * the end and then calls Reactivate, so the parent window gets the keyboard back. The parent is
 * held as a QPointer, so a destroyed parent reads as null and the box opens without one.
 */
#include "ui/widgetprompter.h"

#include <QApplication>
#include <QPushButton>

namespace kairon {

QString WidgetPrompter::DisplayText(const QString& text) {
  QString shown = text;
  // Only the CRLF pair is replaced and a lone "\r" stays, so "a\r\nb" becomes "a\nb".
  shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return shown;
}

namespace {
// Gives the keyboard back to the window the box stood over, also where no
// window manager does it, so a field that asked for the focus gets it.
void Reactivate(QWidget* parent) {
  if (parent && parent->isVisible()) parent->window()->activateWindow();
}
}  // namespace

void WidgetPrompter::showOk(QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(icon, caption, DisplayText(text), QMessageBox::NoButton, parent_);
  // Plain text, so a message holding "<" is shown as typed rather than read as rich text.
  box.setTextFormat(Qt::PlainText);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  // Enter, Escape and the window's close button all give OK, the box's only answer.
  box.setEscapeButton(ok);
  box.exec();
  Reactivate(parent_);
}

void WidgetPrompter::showError(const QString& text) {
  showOk(QMessageBox::Critical, QStringLiteral("Fehler"), text);
}

void WidgetPrompter::showInfo(const QString& text) {
  showOk(QMessageBox::Information, QStringLiteral("Informationen"), text);
}

bool WidgetPrompter::confirm(const QString& text) {
  return ask(text, false);
}

bool WidgetPrompter::confirmDefaultNo(const QString& text) {
  return ask(text, true);
}

bool WidgetPrompter::ask(const QString& text, bool defaultNo) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigen"), DisplayText(text), QMessageBox::NoButton,
                  parent_);
  box.setTextFormat(Qt::PlainText);
  QPushButton* yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
  box.setDefaultButton(defaultNo ? no : yes);
  // Escape and the window's close button answer "Nein".
  box.setEscapeButton(no);
  box.exec();
  Reactivate(parent_);
  // Only the "Nein" button, which Escape and closing also report, gives false; "Ja" gives true.
  return box.clickedButton() != no;
}

int WidgetPrompter::choose(const QString& text, const QStringList& buttons) {
  QMessageBox box(QMessageBox::Warning, kAppTitle, DisplayText(text), QMessageBox::NoButton, parent_);
  box.setTextFormat(Qt::PlainText);
  QList<QPushButton*> added;
  for (const QString& caption : buttons) added << box.addButton(caption, QMessageBox::ActionRole);
  if (!added.isEmpty()) {
    // The last button is both default and escape answer, so Enter, Escape or closing the window
    // all pick it.
    box.setDefaultButton(added.last());
    box.setEscapeButton(added.last());
  }
  box.exec();
  Reactivate(parent_);
  const int index = int(added.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
  // A clicked button that is none of the added ones gives the last index, and an empty button list
  // gives -1. With buttons {"A","B","C"}, closing the window gives 2.
  return index < 0 ? int(added.size()) - 1 : index;
}

void WidgetPrompter::showPlain(const QString& text) {
  showOk(QMessageBox::NoIcon, kAppTitle, text);
}

void WidgetPrompter::showCommandError(const QString& text) {
  showOk(QMessageBox::Critical, kAppTitle, text);
}

}  // namespace kairon
