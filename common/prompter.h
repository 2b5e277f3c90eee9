#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "common/requestwait.h"

namespace kairon {

// The application title: caption of the general error display and of plain messages.
inline const QString kAppTitle = QStringLiteral("Kairon Windows Client");

// The message boxes the logic can show. ui/ implements it with real boxes;
// tests implement it with a scripted fake.
class IPrompter {
 public:
  virtual ~IPrompter() = default;
  // Error box: caption "Fehler", error icon, button "OK".
  virtual void showError(const QString& text) = 0;
  // Information box: caption "Informationen", button "OK".
  virtual void showInfo(const QString& text) = 0;
  // Confirmation: caption "Bestätigen", buttons "Ja" and "Nein"; true for "Ja".
  virtual bool confirm(const QString& text) = 0;
  // The same box for a question whose "Ja" destroys or discards something:
  // "Nein" is the default button, so Enter keeps everything.
  virtual bool confirmDefaultNo(const QString& text) { return confirm(text); }
  // A question with buttons of its own: the application title as caption, the
  // buttons in the given order. Answers the index of the button pressed; the
  // last button is the default and what Escape and the close button answer.
  virtual int choose(const QString& text, const QStringList& buttons) = 0;
  // Plain message: no icon, the application title as caption, button "OK".
  virtual void showPlain(const QString& text) = 0;
  // The general error display: the application title as caption, error icon,
  // "OK". The text is already final (see GeneralErrorText).
  virtual void showCommandError(const QString& text) = 0;
};

// Wait cursor, the wait for a server request and event processing around it.
class IBusyIndicator {
 public:
  virtual ~IBusyIndicator() = default;
  virtual void beginWait() = 0;
  virtual void endWait() = 0;
  // Processes the window events that are pending once; input the user made
  // meanwhile is not delivered by it.
  virtual void processEvents() = 0;
  // Waits for a server request that runs on a worker thread. It may ask the
  // request to stop (progress.cancel()), but returns only once the request has
  // finished. ui/ waits in a local event loop behind a progress dialog with
  // "Abbrechen"; this plain wait blocks.
  virtual void waitForRequest(RequestProgress& progress) { progress.waitFinished(); }
};

// A busy indicator that does nothing (logic without a window).
class NullBusyIndicator : public IBusyIndicator {
 public:
  void beginWait() override {}
  void endWait() override {}
  void processEvents() override {}
};

// The text the general error display shows: a "." is appended when the last
// character's code is above that of ".".
QString GeneralErrorText(const QString& text);

// Runs one command. A command error (or any other exception) is caught here,
// and only here, and shown by the general error display. Returns true when the
// command ran to its end.
bool RunCommand(IPrompter& prompter, const std::function<void()>& command);

}  // namespace kairon
