/*
 * Draws small square PNG pictures in memory from a fixed table of recipes, with no image library.
 * A name selects a recipe, each pixel is tested against its figure and coloured with the ink or a
 * diagonal gradient, and the rows are then compressed and wrapped in PNG chunks. The same name
 * gives the same picture, since nothing but the table feeds it.
 */
#include "demo_picture.h"

#include <QtEndian>

#include <array>
#include <cmath>

namespace standin {

namespace {

enum class Figure { Cup, Bun, Glass, Bowl, Wedge, Plate };

struct Recipe
{
    const char *name;
    quint32 top;    // background, top left
    quint32 bottom; // background, bottom right
    quint32 ink;    // the figure
    Figure figure;
};

constexpr int kSide = 96;

constexpr std::array kRecipes{
    Recipe{"hot-drinks.png", 0xE8A87C, 0x8D4A1F, 0xFFF4E6, Figure::Cup},
    Recipe{"bakery.png", 0xE9D8A6, 0x9A7B2F, 0xF5E6C8, Figure::Bun},
    Recipe{"cold-drinks.png", 0xA7D3F0, 0x2F6FA8, 0xF0FAFF, Figure::Glass},
    Recipe{"kitchen.png", 0xF0B29A, 0x9E2F2A, 0xFFF1E0, Figure::Bowl},
    Recipe{"latte.png", 0xF3E3CF, 0xB07B4F, 0x6B3E1E, Figure::Cup},
    Recipe{"tea.png", 0xDDEFC9, 0x5E8C3A, 0x2F4F1A, Figure::Cup},
    Recipe{"samsa.png", 0xF6E7C1, 0xC9963C, 0x8A5A16, Figure::Wedge},
    Recipe{"croissant.png", 0xFBEBD0, 0xD39A4A, 0x9A5B12, Figure::Bun},
    Recipe{"orange-juice.png", 0xFFE2B0, 0xF08A1C, 0xFFFFFF, Figure::Glass},
    Recipe{"lemonade.png", 0xF7F7C0, 0xB8C43A, 0xFFFFFF, Figure::Glass},
    Recipe{"plov.png", 0xF5DEC4, 0xA8652E, 0xFFF8EC, Figure::Plate},
    Recipe{"cheese.png", 0xFFF1B8, 0xD9B23A, 0xFFD54F, Figure::Wedge},
};

// Names match exactly, case included; null makes png() return an empty array.
const Recipe *recipeFor(const QString &name)
{
    for (const Recipe &recipe : kRecipes) {
        if (name == QLatin1String(recipe.name))
            return &recipe;
    }
    return nullptr;
}

// Whether the point (x, y), in 0..1 across the picture, is on the figure.
bool onFigure(Figure figure, double x, double y)
{
    const auto inEllipse = [&](double cx, double cy, double rx, double ry) {
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
    switch (figure) {
    case Figure::Cup: {
        const bool body = x >= 0.26 && x <= 0.64 && y >= 0.34 && y <= 0.72;
        // A ring: the larger ellipse less the smaller. The hole can't cut into the cup, because
        // body is joined to it with "or".
        const bool handle = inEllipse(0.66, 0.5, 0.12, 0.1) && !inEllipse(0.66, 0.5, 0.06, 0.05);
        const bool saucer = inEllipse(0.45, 0.76, 0.3, 0.05);
        return body || handle || saucer;
    }
    case Figure::Bun:
        return inEllipse(0.5, 0.56, 0.32, 0.2) && !inEllipse(0.5, 0.38, 0.2, 0.06);
    case Figure::Glass: {
        if (y < 0.22 || y > 0.8)
            return false;
        // The half-width shrinks evenly from 0.18 at the rim (y = 0.22) to 0.12 at the base (y =
        // 0.8).
        const double half = 0.18 - 0.06 * (y - 0.22) / 0.58;
        // Above y = 0.3 only walls 0.04 thick are drawn, which makes the glass look not quite
        // full.
        return std::abs(x - 0.5) <= half && !(y < 0.3 && std::abs(x - 0.5) < half - 0.04);
    }
    case Figure::Bowl:
        // The lower half of an ellipse, with a flat ellipse over the cut as the rim.
        return (inEllipse(0.5, 0.46, 0.32, 0.3) && y >= 0.46) || inEllipse(0.5, 0.46, 0.32, 0.05);
    case Figure::Wedge:
        // A triangle with its tip at y = 0.3, widening to 0.34 on either side at y = 0.72.
        return y >= 0.3 && y <= 0.72 && std::abs(x - 0.5) <= 0.34 * (y - 0.3) / 0.42;
    case Figure::Plate:
        return (inEllipse(0.5, 0.58, 0.36, 0.16) && !inEllipse(0.5, 0.56, 0.3, 0.11)) ||
               inEllipse(0.5, 0.52, 0.2, 0.12);
    }
    return false;
}

quint32 crc32(const QByteArray &bytes)
{
    // Built once, on the first call: each entry is the checksum step for one byte value, so the
    // loop below takes a byte at a time instead of a bit.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    // The length counts the data alone, while the checksum covers the type and the data. PNG
    // readers reject a chunk where these differ.
    appendBigEndian(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out.append(typed);
    appendBigEndian(out, crc32(typed));
}

quint8 channel(quint32 rgb, int shift)
{
    return quint8((rgb >> shift) & 0xFF);
}

quint8 mix(quint32 a, quint32 b, int shift, double t)
{
    // At t = 0 this gives a, at t = 1 it gives b; rounding instead of cutting off keeps the steps
    // even.
    return quint8(std::lround(channel(a, shift) * (1.0 - t) + channel(b, shift) * t));
}

} // namespace

QStringList DemoPicture::names()
{
    QStringList out;
    for (const Recipe &recipe : kRecipes)
        out.append(QLatin1String(recipe.name));
    return out;
}

QByteArray DemoPicture::png(const QString &name)
{
    const Recipe *recipe = recipeFor(name);
    if (!recipe)
        return {};
    // Rows of RGB, each after its filter byte (0, none).
    QByteArray rows;
    // One filter byte and three colour bytes a pixel: 96 * (1 + 288) = 27744 bytes.
    rows.reserve(kSide * (1 + 3 * kSide));
    for (int row = 0; row < kSide; ++row) {
        rows.append('\0');
        for (int col = 0; col < kSide; ++col) {
            // Samples the middle of the pixel, so the figure sits evenly: columns 0 and 95 lie
            // equally far from the edges.
            const double x = (col + 0.5) / kSide, y = (row + 0.5) / kSide;
            if (onFigure(recipe->figure, x, y)) {
                for (const int shift : {16, 8, 0})
                    rows.append(char(channel(recipe->ink, shift)));
            } else {
                const double t = (x + y) / 2.0;
                for (const int shift : {16, 8, 0})
                    rows.append(char(mix(recipe->top, recipe->bottom, shift, t)));
            }
        }
    }
    QByteArray header;
    appendBigEndian(header, kSide);
    appendBigEndian(header, kSide);
    header.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter choice, no interlace

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", qCompress(rows, 9).mid(4)); // qCompress puts the length before the zlib stream
    appendChunk(out, "IEND", {});
    return out;
}

} // namespace standin
