/*
 * Words the refusal of a screen size by handing both geometries to refusedGeometryLine.
 */
#include "platform/device/console_device.hpp"

#include "platform/device/own_texts.hpp"

namespace prismola {

std::string ConsoleDevice::whyRefused(int columns, int rows, int shownColumns, int shownRows) const {
    return refusedGeometryLine(columns, rows, shownColumns, shownRows);
}

}  // namespace prismola
