#pragma once

class QImage;

namespace pictures {

// The program's icon: a yellow bell pepper with a green stalk on a transparent ground,
// drawn for a square of `size` pixels (designed at 96).
QImage DrawPepper(int size);

} // namespace pictures
