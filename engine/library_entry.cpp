// The shared library is built from kivrel_core; this file only gives it a source.
