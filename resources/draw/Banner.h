#pragma once

class QImage;

namespace pictures {

// The 1000 x 50 banner: a dark olive and brown band crossed by sweeping stripes of red,
// yellow-olive and green. Its top-left corner stays dark under the white caption.
QImage DrawBanner();

} // namespace pictures
