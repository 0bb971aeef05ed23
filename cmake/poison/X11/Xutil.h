#error "Only src/device/sdl may include SDL or X11: talk to the Device interface instead."
