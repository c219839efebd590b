#pragma once

#include <string>

namespace wobblo {

// The bundled sample is drawn once, when it is made, and served for years after: its pages' upload
// dates would soon all be older than a week, and a fresh install would find nothing under New. Its
// loopback server moves every "UploadDate" of a document forward by whole days, so that the newest
// one falls within the day before `now` and each of the others keeps its distance from it. Only the
// bundled sample goes through here; a real content server's dates are its own.
//
// A date that is already that recent, or later, leaves the document as it is; the rest of the
// document (its layout, its other values) is never touched.
std::string MoveUploadDatesToServingDay(std::string document, long long now);

}  // namespace wobblo
