package java.lang;

// The machine has one class path; a class of it has no loader object (its
// class block's loader is null), so no instance of this class is made by
// the machine itself.
public abstract class ClassLoader {
    protected ClassLoader() {}
}
