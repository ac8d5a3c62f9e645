#pragma once
// The product's picture: three bars over an axis, as the control pages show it.

#include <QPixmap>

namespace pv::wizard {

QPixmap ProductPicture(int size);

} // namespace pv::wizard
