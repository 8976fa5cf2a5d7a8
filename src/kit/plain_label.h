#pragma once

#include <QRgb>
#include <QString>

class QLabel;
class QWidget;

// A label that shows its text as plain text (never as markup) in the
// interface font at `px` and `weight`, in one colour.
QLabel *plainLabel(const QString &text, qreal px, int weight, QRgb colour, QWidget *parent = nullptr);
