// Gallery entries of printing: the EAN-13 bars of a valid code, and the
// nothing an invalid code gives, each on a white label card.
#include "gallery.h"

#include "i18n/barcode_l.h"
#include "kit/navigator.h"
#include "kit/plain_label.h"
#include "printing/ui/ean13_barcode_view.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace velk;

namespace {

void showLabelCard(gallery::Stage &stage, const QString &code)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    page->setPalette(QPalette(QColor(0xEE, 0xEE, 0xEE)));
    auto *outer = new QVBoxLayout(page);
    outer->setAlignment(Qt::AlignCenter);

    auto *card = new QWidget(page);
    card->setAutoFillBackground(true);
    card->setPalette(QPalette(Qt::white));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(16);
    column->addWidget(plainLabel(barcodeL().previewCaption, 14, 600, qRgb(0x33, 0x33, 0x33), card));
    column->addWidget(plainLabel(code, 13, 400, qRgb(0x77, 0x77, 0x77), card));
    column->addWidget(new Ean13BarcodeView(code, 285, card), 0, Qt::AlignHCenter);
    outer->addWidget(card);
    stage.navigator->replaceAll(page);
}

VELK_GALLERY_ENTRY("ean13-barcode", "valid",
                   [](gallery::Stage &stage) { showLabelCard(stage, QStringLiteral("4601234567893")); });

VELK_GALLERY_ENTRY("ean13-barcode", "invalid",
                   [](gallery::Stage &stage) { showLabelCard(stage, QStringLiteral("4601234567890")); });

} // namespace
