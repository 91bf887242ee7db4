/*
 * Supplies the font and the title block that maps have in common. TitleFont and TitleLine serve
 * both measuring and painting, so a change to either moves the layout and the drawn lines
 * together.
 */
#include "map_title.h"

#include "board_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace {

constexpr int TitleLine = 18;
constexpr int TitleGap = 8;

QFont TitleFont(std::size_t ALine)
{
    return ALine == 0 ? MapFont(13, true) : MapFont(12);
}

}  // namespace

QFont MapFont(int APixelHeight, bool ABold)
{
    QFont font(QString::fromLatin1(PictureFace));
    // The size is set in pixels and not in points, so text does not grow with the resolution of
    // the device.
    font.setPixelSize(APixelHeight);
    font.setBold(ABold);
    return font;
}

int MapTitleHeight(const std::vector<QString>& ALines)
{
    return static_cast<int>(ALines.size()) * TitleLine + TitleGap;
}

int MapTitleWidth(const std::vector<QString>& ALines)
{
    int width = 0;
    for (std::size_t i = 0; i < ALines.size(); ++i)
        width = std::max(width, QFontMetrics(TitleFont(i)).horizontalAdvance(ALines[i]));
    return width;
}

void PaintMapTitle(QPainter& APainter, const std::vector<QString>& ALines, int AWidth)
{
    APainter.setPen(Qt::black);
    for (std::size_t i = 0; i < ALines.size(); ++i) {
        APainter.setFont(TitleFont(i));
        // Leaves a margin on both sides, so a map as wide as MapTitleWidth plus two margins holds
        // its longest line.
        APainter.drawText(QRect(MapMargin, MapMargin + static_cast<int>(i) * TitleLine, AWidth - 2 * MapMargin, TitleLine),
                          Qt::AlignLeft | Qt::AlignTop, ALines[i]);
    }
}
