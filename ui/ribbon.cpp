/*
 * TRibbonPager is a QTabWidget whose pages each hold one horizontal row of groups ending in a
 * stretch. addPage builds that row, and addGroup inserts each new group before the stretch, with a
 * sunken line before every group but the first. Each group is a vertical column: a named row of
 * buttons, a stretch, then a caption in a blended colour. addLargeButton and addGroupWidget find
 * that button row by its object name, so the group they get must come from addGroup. The
 * quick-access bar is a separate widget placed in the tab row's top-right corner.
 */
#include "ui/ribbon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

namespace kairon {

namespace {
// Object name of each group's button row; addLargeButton and addGroupWidget look the row up by it
// with findChild.
const char* const kButtonsLayout = "kaironButtons";

// Group captions: between the normal and the disabled text colour.
QColor blendCaption(const QPalette& pal) {
  const QColor a = pal.color(QPalette::Active, QPalette::WindowText);
  const QColor b = pal.color(QPalette::Disabled, QPalette::WindowText);
  // Channel-wise mean of the two colours, e.g. active (0,0,0) and disabled (120,120,120) give
  // (60,60,60); alpha is not blended, so the result is opaque.
  return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}
}  // namespace

TRibbonPager::TRibbonPager(QWidget* parent) : QTabWidget(parent) {
  setObjectName(QStringLiteral("AdvToolBarPager1"));
  setDocumentMode(false);
  setUsesScrollButtons(false);
  // The ribbon never takes keyboard focus, so clicking it leaves focus where it was.
  setFocusPolicy(Qt::NoFocus);
  tabBar()->setFocusPolicy(Qt::NoFocus);
  tabBar()->setDrawBase(true);
  tabBar()->setExpanding(false);

  quick_ = new QWidget(this);
  quick_->setObjectName(QStringLiteral("AdvQuickAccessToolBar1"));
  quickLayout_ = new QHBoxLayout(quick_);
  quickLayout_->setContentsMargins(4, 0, 6, 2);
  quickLayout_->setSpacing(1);
  // The bar is fixed: no context menu, no customising.
  quick_->setContextMenuPolicy(Qt::PreventContextMenu);
  setCornerWidget(quick_, Qt::TopRightCorner);
}

QWidget* TRibbonPager::addPage(const QString& caption, const QString& name) {
  auto* page = new QWidget;
  page->setObjectName(name);
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(4, 3, 4, 2);
  row->setSpacing(0);
  // The trailing stretch keeps the groups packed to the left; addGroup inserts at count() - 1 so
  // the stretch stays last.
  row->addStretch(1);
  addTab(page, caption);
  return page;
}

QWidget* TRibbonPager::addGroup(QWidget* page, const QString& caption, const QString& name) {
  // Precondition: page comes from addPage, whose layout is a QHBoxLayout; the static_cast does not
  // check this.
  auto* row = static_cast<QHBoxLayout*>(page->layout());
  // A fresh page holds only its stretch (count 1). After one group the count is 2, so the
  // separator goes in at index 1 and the new group at index 2, both still before the stretch.
  const bool first = row->count() == 1;
  if (!first) {
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    row->insertWidget(row->count() - 1, line);
  }
  auto* group = new QWidget(page);
  group->setObjectName(name);
  auto* column = new QVBoxLayout(group);
  column->setContentsMargins(6, 0, 6, 0);
  column->setSpacing(2);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  buttons->setObjectName(QLatin1String(kButtonsLayout));
  column->addLayout(buttons);
  // The stretch pushes the caption down to the group's bottom edge, below the buttons.
  column->addStretch(1);
  auto* label = new QLabel(caption, group);
  label->setObjectName(name + QStringLiteral("Caption"));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, blendCaption(pal));
  label->setPalette(pal);
  column->addWidget(label);
  row->insertWidget(row->count() - 1, group);
  return group;
}

QToolButton* TRibbonPager::addLargeButton(QWidget* group, const QString& caption, const QIcon& icon,
                                          const QString& name) {
  // Precondition: group comes from addGroup, otherwise no row with this name is found.
  auto* buttons = group->findChild<QHBoxLayout*>(QLatin1String(kButtonsLayout));
  auto* b = new QToolButton(group);
  b->setObjectName(name);
  b->setText(caption);
  b->setAccessibleName(caption);
  b->setIcon(icon);
  b->setIconSize(QSize(28, 28));
  b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  // Buttons are at least 64 pixels wide: a size hint of 50 gives 64, while a hint of 90 stays 90.
  b->setMinimumWidth(qMax(64, b->sizeHint().width()));
  b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  buttons->addWidget(b);
  return b;
}

void TRibbonPager::addGroupWidget(QWidget* group, QWidget* widget) {
  auto* buttons = group->findChild<QHBoxLayout*>(QLatin1String(kButtonsLayout));
  // The widget is reparented into the group, whatever its parent was before.
  widget->setParent(group);
  buttons->addWidget(widget, 0, Qt::AlignVCenter);
}

QToolButton* TRibbonPager::addQuickButton(const QString& caption, const QIcon& icon, const QString& name) {
  auto* b = new QToolButton(quick_);
  b->setObjectName(name);
  b->setText(caption);
  b->setToolTip(caption);
  b->setAccessibleName(caption);
  b->setIcon(icon);
  b->setIconSize(QSize(16, 16));
  b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  quickLayout_->addWidget(b);
  return b;
}

}  // namespace kairon
