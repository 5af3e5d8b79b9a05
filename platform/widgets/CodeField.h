#pragma once

class QLineEdit;

namespace plat {

// The width a line edit needs to show a code of `chars` digits whole in its own font (the widest
// digit each time), with the style's frame and the edit's margins.
int codeFieldWidth(const QLineEdit& field, int chars);

// The field is kept at least that wide, wherever a layout or a geometry puts it.
void fitToCode(QLineEdit& field, int chars);

} // namespace plat
