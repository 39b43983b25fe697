#pragma once

class QImage;
class QString;

namespace pictures {

// Writes a one-image ICO file: a 32-bit BGRA bitmap with straight (not premultiplied) alpha
// and its AND mask, which every ICO reader understands. The file is replaced whole or left
// as it was. Images up to 256 x 256.
bool WriteIco(const QImage& image, const QString& path);

} // namespace pictures
