// The slide script of one edge of a zone: how the luff slides are spread along it. The zone owns
// one for each of its four edges; the slide rules and their stream fill the class.
#pragma once

namespace tv {

class T_ScriptSlides {};

} // namespace tv
