-- A kernel that cannot start.
error("cannot start")
