#pragma once
// Hand-drawn processing-schedule images for the sample office: small black-on-white BMP sketches of bent
// bars, as a scanner would leave them in a project's image folder.

#include <QByteArray>

namespace krm::sample {

// The BMP file of sketch number variant (0, 1, 2, ... give different shapes).
QByteArray drawingBmp(int variant);

} // namespace krm::sample
