/*
 * The About dialog: the program icon spans two rows on the left, the version and second line sit
 * in the middle, and the OK button on the right closes it.
 */
#include "widgets/app/about_box_dialog.h"

#include "qt/resources/program_icon_draw.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace quelm {
namespace {

constexpr int kIconSize = 48;

} // namespace

CAboutBox::CAboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Quelm"));

    auto* icon = new QLabel;
    icon->setPixmap(programIconPixmap(kIconSize));
    auto* version = new QLabel(QString::fromLatin1(kVersionText));
    auto* second = new QLabel(QString::fromLatin1(kSecondLine));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(version, 0, 1);
    grid->addWidget(second, 1, 1);
    grid->addWidget(buttons, 0, 2, 2, 1, Qt::AlignTop);
    grid->setHorizontalSpacing(16);
    // The size is fixed after the layout is filled, so the hint reflects its contents and the
    // dialog cannot be resized.
    setFixedSize(sizeHint());
}

} // namespace quelm
