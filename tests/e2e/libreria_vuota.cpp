// A library that stands in for a screen library under that library's file
// name and holds none of its functions: a run that finds it first must do
// as if the library were not installed.
extern "C" int pareggio_libreria_vuota() { return 0; }
