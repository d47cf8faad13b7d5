// Compiled into every subsystem library so that one holding only headers still links.
