#pragma once
// Lengths in twips (1/1440 inch), as forms give positions and sizes, and the pixels of the screen
// a widget is on (15 twips a pixel at 96 dots per inch). Every conversion goes through here.

class QWidget;

namespace pv::ui {

int TwipsPerPixel(const QWidget* widget = nullptr);
int TwipsToPixels(int twips, const QWidget* widget = nullptr);
int PixelsToTwips(int pixels, const QWidget* widget = nullptr);

} // namespace pv::ui
