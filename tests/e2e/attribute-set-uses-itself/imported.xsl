<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:p="urn:p">
  <xsl:attribute-set name="p:self" use-attribute-sets="p:self"/>
</xsl:stylesheet>
