#include "ui/choosersearch.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QListView>

#include "workspace/chooserfilter.h"

namespace kairon {

ChooserSearch::ChooserSearch(QComboBox* chooser) : QObject(chooser) {
  setObjectName(chooser->objectName() + QStringLiteral("Search"));
  filter_ = new ChooserFilterModel(this);
  filter_->setSourceModel(chooser->model());
  // The filter model decides which entries are offered; the completer shows all
  // of them and only marks an entry that begins with the typed text.
  completer_ = new QCompleter(filter_, this);
  completer_->setObjectName(chooser->objectName() + QStringLiteral("Completer"));
  completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer_->setCaseSensitivity(Qt::CaseInsensitive);
  completer_->setMaxVisibleItems(chooser->maxVisibleItems());
  if (auto* list = qobject_cast<QListView*>(completer_->popup())) list->setUniformItemSizes(true);
  completer_->popup()->setAccessibleName(chooser->accessibleName() + QStringLiteral(" – Suche"));
  chooser->setCompleter(completer_);
  // The search follows what the user types; the texts the completer or the
  // program put into the field do not change it. The line edit tells the
  // completer after this, so the pop-up shows the new search at once.
  if (QLineEdit* edit = chooser->lineEdit())
    connect(edit, &QLineEdit::textEdited, filter_, &ChooserFilterModel::setSearchText);
}

}  // namespace kairon
