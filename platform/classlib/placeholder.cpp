int classlibPlaceholder() { return 0; }
