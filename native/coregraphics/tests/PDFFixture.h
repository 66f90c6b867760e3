#pragma once
// A PDF written for the tests: three 200 × 100 pages drawn by cairo, the
// first red all over, the second turned a quarter (/Rotate 450); with an
// /ID, and encrypted with a user password when one is given.
#include <string>

std::string PDFFixture(const char* userPassword);
