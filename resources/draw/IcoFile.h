#pragma once

class QImage;
class QString;

namespace pictures {

// Writes a one-image ICO file: a 32-bit BGRA bitmap with straight (not premultiplied) alpha
// and its AND mask, which every ICO reader understands. The file is replaced whole or left
// as it was. Images up to 256 x 256. Qt's own ico writer is not used: it leaves the padding
// of the mask rows uninitialised, so its files differ from run to run.
bool WriteIco(const QImage& image, const QString& path);

} // namespace pictures
