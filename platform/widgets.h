#pragma once
// Dialog widgets drawn by us in an application window: labels, sliders,
// check boxes, option buttons and push buttons. Each gets the next number
// (from 1 up, never reused); a click that changes or presses one raises the
// window event EventWidget with that number as its object. Texts are
// Windows-1252. Closing the window frees its widgets.
#include <string>

namespace plat {

int CreateLabelWidget(int window, int x, int y, int width, int height, const std::string& text);
// Position from `minimum` to `maximum`, starting at `minimum`.
int CreateSliderWidget(int window, int x, int y, int width, int height, int minimum, int maximum);
int CreateCheckBoxWidget(int window, int x, int y, int width, int height, const std::string& text);
int CreateButtonWidget(int window, int x, int y, int width, int height, const std::string& text);
// Option buttons created one after another in a window form one set:
// selecting one clears the others.
int CreateOptionWidget(int window, int x, int y, int width, int height, const std::string& text);

// Slider: its position (held within its range); check box: 1 ticked, 0 clear;
// option: 1 selected (clears the rest of its set), 0 clear. Others ignore it.
void SetWidgetState(int widget, int state);
int GetWidgetState(int widget);
bool WidgetExists(int widget);
std::string GetWidgetText(int widget);

// Where a window of that outer size stands centred over another (the
// active) window; false when there is no such window.
bool CentredOver(int over, int width, int height, int& x, int& y);

// Draws the window's widgets again (also done after every change).
void RedrawWidgets(int window);

}  // namespace plat
