"""The call-out check (scripts/checks/callouts): the engine's lifetime rule of calls into user code, read from clang's
view of the tree."""
