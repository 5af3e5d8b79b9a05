// Placeholder translation unit while the fixture has no sources of its own.
