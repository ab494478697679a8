// Owns the precompiled headers that the project's libraries and test programs reuse.
