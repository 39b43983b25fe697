#pragma once

class QImage;

namespace pictures {

// The 1000 x 50 banner: a dark olive and brown band crossed by sweeping stripes of red,
// yellow-olive and green. Its top-left corner stays dark under the white caption. At a
// `scale` of 2 the same band is drawn at 2000 x 100, for a screen of twice the density.
QImage DrawBanner(int scale = 1);

} // namespace pictures
