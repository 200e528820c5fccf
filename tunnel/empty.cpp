// Lets a subsystem library build while it has no sources of its own yet.
