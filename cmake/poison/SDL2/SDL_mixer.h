#error "Only src/device may include SDL: talk to the Device interface instead."
