// SPDX-License-Identifier: MIT
#pragma once

#include "recording/agreement.h"

#include <QColor>
#include <QWidget>

namespace pavlune {

// The colour of the band under the lanes where the two records' codes differ.
inline constexpr QRgb kDisagreementColour = qRgb(220, 40, 40);

// Draws both records into the area: for each key compared, the first
// observer's lane and, under it, the second's, each filled where the key is
// held at the middle of a unit; below them a band marked where the two codes
// of a unit differ, and the span's first and last time of day. A pixel column
// stands for the units that fall on it: a lane is filled there when the key is
// held in any of them, the band marked when any of them differ.
void paintAgreement(QPainter &painter, const QRect &area, const AgreementResult &result,
                    const QPalette &palette);

// Writes the picture of the size: SVG where the file name ends in ".svg", else
// PNG; safely, as every file. An empty text, or why it failed.
[[nodiscard]] QString saveAgreementPicture(const QString &path, const AgreementResult &result,
                                           QSize size, const QFont &font, const QPalette &palette);

// The picture of the window's latest result.
class AgreementPictureView : public QWidget
{
    Q_OBJECT

public:
    explicit AgreementPictureView(QWidget *parent = nullptr);

    // The result stays the window's; none draws an empty picture.
    void setResult(const AgreementResult *result);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const AgreementResult *m_result = nullptr;
};

} // namespace pavlune
